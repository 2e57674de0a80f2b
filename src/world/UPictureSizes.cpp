#include "world/UPictureSizes.h"

namespace UPictureSizes {

TPictureSizes* Pictures = nullptr;

} // namespace UPictureSizes
