#include "ui/UFrontEnd.h"

TFrontEnd::TFrontEnd() {
    URegionTexture::Source = this;
}

TFrontEnd::~TFrontEnd() {
    if (URegionTexture::Source == this) URegionTexture::Source = nullptr;
}
