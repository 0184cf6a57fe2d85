#pragma once
// A page or panel that shows the live frames: the main window builds the view model once per
// accepted frame and hands it to each.

namespace orventa::live {
struct DashboardView;
}

namespace orventa::live::ui {

class LiveConsumer {
public:
    virtual ~LiveConsumer() = default;
    virtual void show(const DashboardView &view) = 0;
};

} // namespace orventa::live::ui
