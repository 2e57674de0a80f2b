// What the widget tests share: picture sizes of their own, and the search
// of the main log's lines.
#pragma once

#include "world/UPictureSizes.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Pictures of fixed sizes; any other has none.
class TFixedPictures : public TPictureSizes {
public:
    std::map<std::string, std::pair<int32_t, int32_t>> Sizes;
    int32_t GetTileWidth(const std::string& name) override {
        const auto found = Sizes.find(name);
        return found == Sizes.end() ? 0 : found->second.first;
    }
    int32_t GetTileHeight(const std::string& name) override {
        const auto found = Sizes.find(name);
        return found == Sizes.end() ? 0 : found->second.second;
    }
};

namespace WidgetTestSupport {

// The log lines holding the text, runs of blanks (the logger's columns)
// read as one.
inline std::vector<std::string> LinesSaying(const std::vector<std::string>& log, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : log) {
        std::string squeezed;
        for (char c : line)
            if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
        if (squeezed.find(text) != std::string::npos) found.push_back(squeezed);
    }
    return found;
}

} // namespace WidgetTestSupport
