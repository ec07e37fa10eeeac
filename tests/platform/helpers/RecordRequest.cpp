// Stands in for the updater: copies the request it finds beside itself to request_seen.xml,
// notes the folder it was started in, and ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int main(int, char** argv) {
    namespace fs = std::filesystem;
    const fs::path here = fs::absolute(argv[0]).parent_path();
    std::ifstream request(here / "Ethernet_Update.xml", std::ios::binary);
    if (!request) return 2;
    const std::string text((std::istreambuf_iterator<char>(request)), {});
    std::ofstream(here / "request_seen.xml", std::ios::binary) << text;
    std::ofstream(here / "started_in.txt", std::ios::binary) << fs::current_path().string();
    return 0;
}
