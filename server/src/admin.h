#pragma once
// "brenvik-server admin ...": operator commands on the server's storage.
#include <string>
#include <vector>

#include "server_context.h"

namespace brenvik::server {

const char* AdminUsage();
// Runs one command; prints results to standard output, errors to standard error. Returns the
// exit status.
int RunAdmin(ServerContext& ctx, const std::vector<std::string>& args);

}  // namespace brenvik::server
