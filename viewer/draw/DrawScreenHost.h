#pragma once

namespace folivo {

class Platform;
class TSusiePlugIn;

// What the draw screen takes from the viewer's main form: the display size,
// the machine and the plug-in host.
class DrawScreenHost {
public:
    virtual ~DrawScreenHost() = default;
    virtual int DisplayWidth() const = 0;
    virtual int DisplayHeight() const = 0;
    virtual Platform& Machine() = 0;
    virtual TSusiePlugIn& PlugIns() = 0;
};

}  // namespace folivo
