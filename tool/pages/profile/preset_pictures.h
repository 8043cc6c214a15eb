#pragma once

#include <QPixmap>
#include <cstddef>

// ImgListBase, ImgListGrip, ImgListPanel: one 256x256 picture per index of the matching key
// table, index 0 for "------". Drawn, so every key has one without image files to ship.
enum class PresetPictureList { Base, Grip, Panel };
QPixmap presetPicture(PresetPictureList list, std::size_t index);
