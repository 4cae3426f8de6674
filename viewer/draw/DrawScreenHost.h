#pragma once

namespace folivo {

class Platform;
class TSusiePlugIn;

// What the draw screen takes from the viewer's main form: the display size,
// the machine, the plug-in host, and the settings it saves when it shuts
// down.
class DrawScreenHost {
public:
    virtual ~DrawScreenHost() = default;
    virtual int DisplayWidth() const = 0;
    virtual int DisplayHeight() const = 0;
    virtual Platform& Machine() = 0;
    virtual TSusiePlugIn& PlugIns() = 0;
    virtual void SaveSettings() = 0;
};

}  // namespace folivo
