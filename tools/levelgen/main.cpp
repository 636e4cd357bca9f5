// Writes content/scenes/GamePlay.json from the level descriptions in content/levels and the
// vehicles of content/vehicles/garage.json, and "Game Over.json", whose result panel is the
// one GamePlay shows. The output is committed; run it again after changing a level:
//   build/tools/levelgen/levelgen content
// With --check it writes nothing and fails when the committed file is not what it would write.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelgen/gameplay_scene.h"
#include "tools/levelgen/json_writer.h"
#include "tools/levelgen/result_panel_builder.h"

namespace {

int writeOrCheck(const std::string& path, const std::string& text, bool check,
                 const std::string& content) {
    if (check) {
        std::ifstream in(path);
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() != text) {
            std::cerr << "levelgen: " << path
                      << " is not what content/levels describes; run levelgen " << content << "\n";
            return 1;
        }
        std::cout << path << " is up to date\n";
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        return 1;
    }
    std::cout << "wrote " << path << " (" << text.size() / 1024 << " KiB)\n";
    return 0;
}

}  // namespace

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
    auto gamePlay = levelgen::generateGamePlay(content);
    if (!gamePlay) {
        std::cerr << "levelgen: " << gamePlay.error() << "\n";
        return 1;
    }
    const std::pair<std::string, std::string> outputs[] = {
        {content + "/scenes/GamePlay.json", *gamePlay},
        {content + "/scenes/Game Over.json", levelgen::writeJson(levelgen::buildGameOverScene())},
    };
    for (const auto& [path, text] : outputs) {
        if (int failed = writeOrCheck(path, text, check, content)) return failed;
    }
    return 0;
}
