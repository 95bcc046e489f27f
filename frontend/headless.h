// The front end of a command-line conversion: no display, no keyboard, real time.
#pragma once

#include "platform/machine.h"

namespace frontend {

class HeadlessFrontEnd : public machine::FrontEnd {
public:
    HeadlessFrontEnd();
    // Nobody can answer: any question a conversion meets is answered with Esc.
    void LookAtEmptyQueue() override;
    void Wait(double seconds) override;
    std::time_t StartTime() override;

private:
    std::time_t start_;
};

}  // namespace frontend
