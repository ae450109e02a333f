// A decoded frame picture, shared by reference and never copied.
#pragma once

#include <memory>

// What a picture holds is the platform's business; the form only passes references on.
class Picture {
public:
    virtual ~Picture() = default;
};

// A reference to a picture: copying one adds a holder, and the picture lives while any
// holder does. An empty reference is no picture.
using IPictureDisp = std::shared_ptr<const Picture>;
