#include "host/session/nearest_name.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vegadrv::host {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edit distance, ignoring letter case; two neighbouring letters swapped
// count as one edit, the commonest slip of all.
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<size_t> before(b.size() + 1), row(b.size() + 1), next(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        next[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                next[j] = std::min(next[j], before[j - 2] + 1);
        }
        std::swap(before, row);
        std::swap(row, next);
    }
    return row[b.size()];
}

}  // namespace

std::string_view NearestName(std::string_view name, std::span<const std::string_view> names) {
    // Names far longer than any known one are not slips; this also bounds the work.
    if (name.empty() || name.size() > 64) return {};
    const size_t allowed = std::min<size_t>(3, std::max<size_t>(1, name.size() / 3));
    std::string_view best;
    size_t bestDistance = allowed + 1;
    for (const std::string_view candidate : names) {
        const size_t gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
        if (gap > allowed) continue;  // at least that many edits
        const size_t d = Distance(name, candidate);
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace vegadrv::host
