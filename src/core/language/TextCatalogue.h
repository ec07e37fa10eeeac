#pragma once

#include "core/language/TextId.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lintara {

inline constexpr int kCatalogueSize = 2400;

// The numbered user texts. Entries are only replaced, never inserted or removed.
class TextCatalogue {
public:
    // Clears the list and fills it with the 2400 built-in English texts.
    void loadEnglishDefaults();

    int size() const { return static_cast<int>(entries_.size()); }
    const std::string& operator[](TextId id) const { return byNumber(entryNumber(id)); }
    // For a number read from data. Reading an entry outside the list gives an empty text rather
    // than undefined behaviour.
    const std::string& byNumber(int entry) const;
    void set(TextId id, std::string text) { setByNumber(entryNumber(id), std::move(text)); }
    // For a number read from data, as byNumber; an entry outside the list is not written.
    void setByNumber(int entry, std::string text);

private:
    std::vector<std::string> entries_;
};

} // namespace lintara
