/*
 * Converts the remembered settings to and from a small XML document. readSettings loads a file and
 * takes each value by its element path, while writeSettings goes through settingsXml and
 * buildDocument to produce the whole text before it is handed on for writing. The element names
 * appear once on each side and must stay the same in both, or a saved value comes back as its
 * default.
 */
#include "core/shell/Settings.h"

#include "core/common/AtomicFile.h"
#include "core/common/Xml.h"

namespace lintara {

namespace {

bool readFlag(pugi::xml_node root, const char* name) {
    // Only the exact text "1" is on; a missing element or any other text, "true" included, is off.
    const auto text = elementText(root, {"lastinternet", name});
    return text && *text == "1";
}

pugi::xml_document buildDocument(const Settings& s) {
    // Built from nothing on each save, so elements of an older file that Settings does not hold
    // are not carried over.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    auto add = [](pugi::xml_node parent, const char* name, const std::string& text) {
        parent.append_child(name).text().set(text.c_str());
    };
    add(root.append_child("lastproj"), "projectname", s.activeConfigurationName);
    add(root.append_child("lastipadd"), "ipaddress", s.lastIpAddress);
    add(root.append_child("lastlang"), "language", s.languageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    add(internet, "enable_internet", flag(s.internetEnabled));
    add(internet, "enable_update", flag(s.updateCheckEnabled));
    add(internet, "enable_jump_field_tables", flag(s.enterMovesToNextField));
    add(internet, "Double_Click_Auto_Size", flag(s.doubleClickSizesColumn));
    return doc;
}

} // namespace

Settings readSettings(const std::filesystem::path& file) {
    Settings s;
    pugi::xml_document doc;
    // s still holds the defaults of its member initializers here.
    if (loadXmlFile(file, doc).status != XmlLoadStatus::Loaded) return s;
    const pugi::xml_node root = documentRoot(doc);
    s.activeConfigurationName = elementText(root, {"lastproj", "projectname"}).value_or("");
    s.lastIpAddress = elementText(root, {"lastipadd", "ipaddress"}).value_or(kDefaultIpAddress);
    // The same fallback as the initializer in Settings; change both together, or a missing file
    // and a missing element would give different languages.
    s.languageName = elementText(root, {"lastlang", "language"}).value_or("English");
    s.internetEnabled = readFlag(root, "enable_internet");
    s.updateCheckEnabled = readFlag(root, "enable_update");
    s.enterMovesToNextField = readFlag(root, "enable_jump_field_tables");
    s.doubleClickSizesColumn = readFlag(root, "Double_Click_Auto_Size");
    return s;
}

std::string settingsXml(const Settings& settings) { return xmlToString(buildDocument(settings)); }

Outcome writeSettings(const std::filesystem::path& file, const Settings& settings) {
    return writeFileAtomically(file, settingsXml(settings));
}

} // namespace lintara
