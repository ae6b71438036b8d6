// Resolves an address found in a document against the document's own
// address, as browsers do (relative paths, "//host", "/path", "?query").
#pragma once

#include <string>

namespace tla {

std::string resolveReference(const std::string& base, const std::string& reference);

// Whether the address is http:// or https:// (the only schemes fetched).
bool isWebAddress(const std::string& url);

} // namespace tla
