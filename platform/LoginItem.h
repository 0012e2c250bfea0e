#pragma once

namespace platform {

// Whether the application starts when the user logs in. A change may fail without a word: the
// caller learns the outcome by asking `isOn` again, never by assuming its wish came true.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual bool isOn() const = 0;
    virtual void set(bool on) = 0;
};

} // namespace platform
