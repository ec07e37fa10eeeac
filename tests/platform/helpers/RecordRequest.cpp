// Stands in for the updater: copies the request it finds in the folder it was started in to
// request_seen.xml there, notes where its own program file is, and ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int, char** argv) {
    namespace fs = std::filesystem;
    std::ifstream request("Ethernet_Update.xml", std::ios::binary);
    if (!request) return 2;
    const std::string text((std::istreambuf_iterator<char>(request)), {});
    std::ofstream("request_seen.xml", std::ios::binary) << text;
    std::ofstream("program_was.txt", std::ios::binary)
        << fs::absolute(argv[0]).parent_path().string();
    return 0;
}
