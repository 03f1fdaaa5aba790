#pragma once

namespace KM {

// Page painter of one document format. The print layouts derive from it.
class DocumentPainter
{
public:
    virtual ~DocumentPainter() = default;
    virtual void begin() {}
    virtual void end() {}
};

} // namespace KM
