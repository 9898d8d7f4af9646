#include "sandbox/path_table.h"

namespace sandbox {
namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> out;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (true) {
        auto slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

bool IsCapture(std::string_view segment) {
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

}  // namespace

PathPattern::PathPattern(std::string_view absolutePattern) {
    for (auto segment : Split(absolutePattern)) m_segments.emplace_back(segment);
    if (!m_segments.empty() && m_segments.back() == "*") {
        m_segments.pop_back();
        m_prefix = true;
    }
}

bool PathPattern::Match(std::string_view path, PathParams* params) const {
    if (path.empty() || path.front() != '/') return false;
    auto segments = Split(path);
    // "//" reads as "/": clients that join a base ending in '/' with a path starting with one
    // still reach the route. A final empty segment (a trailing slash) stays significant.
    for (std::size_t i = 0; i + 1 < segments.size();) {
        if (segments[i].empty()) segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    if (m_prefix ? segments.size() < m_segments.size() : segments.size() != m_segments.size())
        return false;
    PathParams captured;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const std::string& want = m_segments[i];
        if (IsCapture(want)) {
            if (segments[i].empty()) return false;
            captured[want.substr(1, want.size() - 2)] = std::string(segments[i]);
        } else if (want != segments[i]) {
            return false;
        }
    }
    if (params) *params = std::move(captured);
    return true;
}

std::vector<PathPattern> ExpandPattern(std::string_view pattern,
                                       const std::vector<std::string>& basePaths) {
    if (!pattern.empty() && pattern.front() == '/') return {PathPattern(pattern)};
    std::vector<PathPattern> out;
    if (basePaths.empty()) {
        out.emplace_back("/" + std::string(pattern));
        return out;
    }
    for (const auto& base : basePaths) {
        std::string full = base;
        if (full.empty() || full.back() != '/') full += '/';
        full += pattern;
        out.emplace_back(full);
    }
    return out;
}

}  // namespace sandbox
