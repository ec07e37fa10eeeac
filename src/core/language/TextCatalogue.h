#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

inline constexpr int kCatalogueSize = 2400;

// The numbered user texts. Entries are only replaced, never inserted or removed.
class TextCatalogue {
public:
    // Clears the list and fills it with the 2400 built-in English texts.
    void loadEnglishDefaults();

    int size() const { return static_cast<int>(entries_.size()); }
    // Reading an entry outside the list gives an empty text rather than undefined behaviour.
    const std::string& operator[](int entry) const;
    void set(int entry, std::string text);

private:
    std::vector<std::string> entries_;
};

} // namespace lintara
