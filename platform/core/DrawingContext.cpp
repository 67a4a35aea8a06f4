#include "DrawingContext.h"

CDrawingContext::~CDrawingContext() = default;
