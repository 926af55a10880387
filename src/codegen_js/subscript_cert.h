#pragma once

// The subscript-routing certificate: the routing decision of every
// subscript, written as JSON, and checked against the routing rules and the
// JavaScript text that will be written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_js/emitter.h"

namespace norva {

Route route_for_site(const SiteInput& input);
// Calls of `name(` in the text, minus its definitions `function name(`.
std::int64_t count_call_sites(std::string_view text, std::string_view name);
std::string write_subscript_cert(const std::vector<CertSite>& sites);
// Every violation; empty when the certificate holds.
std::vector<std::string> validate_subscript_cert(const std::vector<CertSite>& sites, std::size_t prologue_len,
                                                 std::size_t directive_len, std::string_view code);

}  // namespace norva
