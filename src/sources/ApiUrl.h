#pragma once

#include "sources/ApiChecks.h"

// The file API's address from the connection fields as typed: "http://" is put in
// front unless the server text already names "http" (so "https://..." keeps TLS),
// ":" + port unless the port is exactly "80", then "/" + the API path.
QString BuildApiUrl(const TConnectionFields& fields);

// The address without a user and password typed into the server field
// ("http://admin:secret@host/api" gives "http://host/api"): what messages and
// the import log show.
QString WithoutUserInfo(QString address);
