// Writes a generated scene from the descriptions in a content folder. The build runs it for
// every generated scene (see add_generated_scene in cmake/content.cmake) into the build's
// content folder; by hand, for a copy of the content being tuned:
//   build/tools/levelgen/levelgen --content DIR --scene GamePlay --out DIR/scenes/GamePlay.json

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/levelgen/free_mode_builder.h"
#include "tools/levelgen/gameplay_scene.h"
#include "tools/levelgen/menu_scene.h"
#include "tools/levelgen/result_panel_builder.h"

namespace {

using Generator = engine::Result<std::string> (*)(const std::string& contentDir);

struct GeneratedScene {
    const char* name;
    Generator generate;
};

// Every scene this program can write, by its build-list name.
const GeneratedScene kScenes[] = {
    {"GamePlay", levelgen::generateGamePlay},
    {"Game Over", levelgen::generateGameOver},
    {"FreeMode", levelgen::generateFreeMode},
    {"Main Menu", levelgen::generateMainMenu},
};

const char* const kUsage = "levelgen --content DIR --scene NAME --out FILE";

std::string sceneNames() {
    std::string names;
    for (const GeneratedScene& s : kScenes)
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

// Through a file beside the output and a rename, so that an interrupted or failed run never
// leaves a half-written scene that the build would take as up to date.
engine::Status writeWhole(const std::filesystem::path& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec)
        return engine::Status::failure("cannot create " + path.parent_path().string() + ": " +
                                       ec.message());
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            return engine::Status::failure("cannot write " + partial.string());
        }
    }
    fs::rename(partial, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return engine::Status::failure("cannot write " + path.string() + ": " + ec.message());
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string content, scene, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            std::cout << kUsage << "\n  scenes: " << sceneNames() << "\n";
            return 0;
        }
        std::string* value = a == "--content" ? &content
                             : a == "--scene" ? &scene
                             : a == "--out"   ? &out
                                              : nullptr;
        if (!value) {
            std::cerr << "levelgen: unexpected argument " << a << " (" << kUsage << ")\n";
            return 2;
        }
        if (!value->empty()) {
            std::cerr << "levelgen: " << a << " is given twice\n";
            return 2;
        }
        if (i + 1 == args.size()) {
            std::cerr << "levelgen: " << a << " needs a value (" << kUsage << ")\n";
            return 2;
        }
        *value = args[++i];
    }
    if (content.empty() || scene.empty() || out.empty()) {
        std::cerr << "levelgen: " << kUsage << "\n";
        return 2;
    }
    const GeneratedScene* chosen = nullptr;
    for (const GeneratedScene& s : kScenes)
        if (scene == s.name) chosen = &s;
    if (!chosen) {
        std::cerr << "levelgen: no generated scene \"" << scene << "\" (there are " << sceneNames()
                  << ")\n";
        return 2;
    }

    auto text = chosen->generate(content);
    if (!text) {
        std::cerr << "levelgen: " << text.error() << "\n";
        return 1;
    }
    if (engine::Status written = writeWhole(out, *text); !written) {
        std::cerr << "levelgen: " << written.error() << "\n";
        return 1;
    }
    std::cout << "wrote " << out << " (" << text->size() / 1024 << " KiB)\n";
    return 0;
}
