#include "UrlReference.h"

#include <strings.h>

#include <cctype>
#include <vector>

namespace tla {

namespace {

// Length of "scheme:" at the start, 0 when there is none.
std::size_t schemeLength(const std::string& url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0])))
        return 0;
    for (std::size_t i = 1; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':')
            return i + 1;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

std::string removeDotSegments(const std::string& path)
{
    std::vector<std::string> kept;
    std::size_t at = 0;
    bool trailingSlash = false;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string segment = path.substr(at, slash - at);
        trailingSlash = segment == "." || segment == "..";
        if (segment == "..") {
            if (kept.size() > 1)
                kept.pop_back();
        } else if (segment != ".") {
            kept.push_back(segment);
        }
        at = slash + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += '/';
        out += kept[i];
    }
    if (trailingSlash)
        out += '/';
    if (!path.empty() && path[0] == '/' && (out.empty() || out[0] != '/'))
        out.insert(out.begin(), '/');
    return out;
}

} // namespace

bool isWebAddress(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

std::string resolveReference(const std::string& base, const std::string& reference)
{
    if (schemeLength(reference) > 0)
        return reference;
    const std::size_t scheme = schemeLength(base);
    if (reference.rfind("//", 0) == 0)
        return base.substr(0, scheme) + reference;
    // Authority: after "scheme://" up to the next '/', '?' or '#'.
    std::size_t pathStart = scheme;
    if (base.compare(scheme, 2, "//") == 0) {
        pathStart = base.find_first_of("/?#", scheme + 2);
        if (pathStart == std::string::npos)
            pathStart = base.size();
    }
    const std::string origin = base.substr(0, pathStart);
    std::size_t pathEnd = base.find_first_of("?#", pathStart);
    if (pathEnd == std::string::npos)
        pathEnd = base.size();
    const std::string basePath = base.substr(pathStart, pathEnd - pathStart);
    if (reference.empty())
        return base.substr(0, base.find('#'));
    if (reference[0] == '?')
        return origin + basePath + reference;
    if (reference[0] == '#')
        return base.substr(0, base.find('#')) + reference;

    const std::size_t queryAt = reference.find_first_of("?#");
    const std::string refPath = reference.substr(0, queryAt);
    const std::string refRest = queryAt == std::string::npos ? std::string() : reference.substr(queryAt);
    std::string merged;
    if (refPath[0] == '/') {
        merged = refPath;
    } else {
        const std::size_t lastSlash = basePath.rfind('/');
        merged = (lastSlash == std::string::npos ? std::string("/") : basePath.substr(0, lastSlash + 1)) + refPath;
    }
    return origin + removeDotSegments(merged) + refRest;
}

} // namespace tla
