#pragma once
// A webcam's selection mark. Anyone reads it; only the manager writes it, since the manager
// keeps the set of the selected webcams, so that the marking of the current webcam looks at
// the selected ones instead of every webcam.

namespace engine {

class twebcammanager;

class SelectionMark {
public:
    operator bool() const { return FValue; }

private:
    friend class twebcammanager;
    SelectionMark& operator=(bool value) {
        FValue = value;
        return *this;
    }
    bool FValue = false;
};

}  // namespace engine
