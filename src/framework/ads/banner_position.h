#pragma once
// Where the banner placement component asks for the banner.

enum class BannerPosition { Top = 0, Bottom = 1 };
