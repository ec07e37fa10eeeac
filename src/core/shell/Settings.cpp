#include "shell/Settings.h"

#include "common/Xml.h"

namespace lintara {

namespace {

bool readFlag(pugi::xml_node root, const char* name) {
    const auto text = elementText(root, {"lastinternet", name});
    return text && *text == "1";
}

pugi::xml_document buildDocument(const Settings& s) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    auto add = [](pugi::xml_node parent, const char* name, const std::string& text) {
        parent.append_child(name).text().set(text.c_str());
    };
    add(root.append_child("lastproj"), "projectname", s.ActiveConfName);
    add(root.append_child("lastipadd"), "ipaddress", s.LastIpAddress);
    add(root.append_child("lastlang"), "language", s.LanguageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    add(internet, "enable_internet", flag(s.EnableInternet));
    add(internet, "enable_update", flag(s.EnableUpdateCheck));
    add(internet, "enable_jump_field_tables", flag(s.JumpFieldInTables));
    add(internet, "Double_Click_Auto_Size", flag(s.DoubleClickAutoSize));
    return doc;
}

} // namespace

Settings readSettings(const std::filesystem::path& file) {
    Settings s;
    pugi::xml_document doc;
    if (loadXmlFile(file, doc).status != XmlLoadStatus::Loaded) return s;
    const pugi::xml_node root = documentRoot(doc);
    s.ActiveConfName = elementText(root, {"lastproj", "projectname"}).value_or("");
    s.LastIpAddress = elementText(root, {"lastipadd", "ipaddress"}).value_or(kDefaultIpAddress);
    s.LanguageName = elementText(root, {"lastlang", "language"}).value_or("English");
    s.EnableInternet = readFlag(root, "enable_internet");
    s.EnableUpdateCheck = readFlag(root, "enable_update");
    s.JumpFieldInTables = readFlag(root, "enable_jump_field_tables");
    s.DoubleClickAutoSize = readFlag(root, "Double_Click_Auto_Size");
    return s;
}

std::string settingsXml(const Settings& settings) { return xmlToString(buildDocument(settings)); }

WriteResult writeSettings(const std::filesystem::path& file, const Settings& settings) {
    return writeFileAtomically(file, settingsXml(settings));
}

} // namespace lintara
