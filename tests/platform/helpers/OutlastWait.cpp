// Stands in for an updater that takes long: notes its process id beside itself, then sleeps.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

int main(int, char** argv) {
    namespace fs = std::filesystem;
    const fs::path here = fs::absolute(argv[0]).parent_path();
    {
        std::ofstream pid(here / "pid.tmp");
        pid << ::getpid();
    }
    fs::rename(here / "pid.tmp", here / "pid.txt");
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return 0;
}
