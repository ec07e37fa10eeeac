#pragma once

#include <string>

namespace lintara {

// Opens a web address in the user's default browser.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class DesktopUrlOpener final : public IUrlOpener {
public:
    void open(const std::string& url) override;
};

} // namespace lintara
