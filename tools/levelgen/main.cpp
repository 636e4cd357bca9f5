// Writes content/scenes/GamePlay.json from the level descriptions in content/levels and the
// vehicles of content/vehicles/garage.json. The output is committed; run it again after
// changing a level:
//   build/tools/levelgen/levelgen content
// With --check it writes nothing and fails when the committed file is not what it would write.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelgen/gameplay_scene.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool check = false;
    std::string content = "content";
    for (const std::string& a : args) {
        if (a == "--check") {
            check = true;
        } else if (a == "--help") {
            std::cout << "levelgen [CONTENT_DIR] [--check]\n";
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "levelgen: unknown option " << a << "\n";
            return 2;
        } else {
            content = a;
        }
    }
    auto text = levelgen::generateGamePlay(content);
    if (!text) {
        std::cerr << "levelgen: " << text.error() << "\n";
        return 1;
    }
    const std::string path = content + "/scenes/GamePlay.json";
    if (check) {
        std::ifstream in(path);
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() != *text) {
            std::cerr << "levelgen: " << path
                      << " is not what content/levels describes; run levelgen " << content << "\n";
            return 1;
        }
        std::cout << path << " is up to date\n";
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    out << *text;
    if (!out) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        return 1;
    }
    std::cout << "wrote " << path << " (" << text->size() / 1024 << " KiB)\n";
    return 0;
}
