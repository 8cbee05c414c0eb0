#pragma once
// The pixel sizes the desktop icon is made in (the hicolor theme's usual ones).

namespace velmora {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

}  // namespace velmora
