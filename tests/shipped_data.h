// Helpers for key scripts that use the shipped font sets and fill patterns on a drawn page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace testing_support {

// Copies the shipped data files (font sets, fill patterns) into a run's folder.
inline void CopyShippedData(const std::string& dir) {
    namespace fs = std::filesystem;
    for (const auto& file : fs::directory_iterator(KLIM_DATA_DIR))
        if (file.is_regular_file())
            fs::copy_file(file.path(), dir + "/" + file.path().filename().string());
}

// A native page image whose cell (col, row) is cell(col, row): a character and an attribute.
template <typename CellOf>
std::string PageImage(CellOf cell) {
    std::string image;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            std::pair<uint8_t, uint8_t> c = cell(col, row);
            image += static_cast<char>(c.first);
            image += static_cast<char>(c.second);
        }
    return image;
}

}  // namespace testing_support
