#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

#ifndef LINTARA_PRODUCT_TYPE
#define LINTARA_PRODUCT_TYPE 17
#endif

// The converter this build configures; chosen when building, never at run time.
inline constexpr int kProductType = LINTARA_PRODUCT_TYPE;

// The maker's particulars, in one place.
namespace maker {
inline constexpr std::string_view kWebHost = "www.marvolt.example";
inline constexpr std::string_view kHomePagePath = "/HOME/default.asp";
inline constexpr std::string_view kDownloadPagePath = "/Home/download/download.asp";
inline constexpr std::string_view kVersionQueryPath = "/home/download/GetversionSW.asp";
inline constexpr std::string_view kWebAddressText = "marvolt.example"; // as shown in the windows
inline constexpr int kEnterpriseNumber = 32473;
// The contact data of the MIB module.
inline constexpr std::string_view kPostalStreet = "1 Example Street";
inline constexpr std::string_view kPostalTown = "12345 Exampletown";
inline constexpr std::string_view kPostalCountry = "Exampleland";
inline constexpr std::string_view kEmail = "info@marvolt.example";
// Variant codes the updater must find on the converter before it writes to it.
inline constexpr std::string_view kProtectionCodeBacnetMstp = "0x172";
inline constexpr std::string_view kProtectionCodeBacnetIp = "0x171";
} // namespace maker

struct ProductInfo {
    int type;
    std::string_view code;
    std::string_view caption;
    std::string_view description;
    std::string_view version;
    std::string_view versionChecked; // the version the update check compares
    std::string_view documentCode;   // empty where not known
    std::string_view deviceCode;     // empty where not known
    // Captions of the product's own step buttons from top 200: rows split by ";",
    // two buttons in one row joined by "+"; "Update Device" always follows.
    std::string_view buttons;
};

std::span<const ProductInfo> productTypes();
// The row of `type`; the row of this build when called without an argument.
const ProductInfo& productInfo(int type = kProductType);

// The captions of the product's own step buttons, row by row from top 200.
std::vector<std::vector<std::string_view>>
stepButtonRows(const ProductInfo& product = productInfo());

// The maker's home page with the product's code as the query.
std::string homePageUrl(const ProductInfo& product = productInfo());

} // namespace lintara
