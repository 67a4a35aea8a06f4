#include "platform/core/DrawingContext.h"

CDrawingContext::~CDrawingContext() = default;

void CDrawingContext::ExpectFrameTexts(std::size_t) {}
