#pragma once
#include <memory>
#include <string>

#include "bottles/BottlePalette.h"
#include "platform/Clip.h"

namespace toy {

// One bottle on a picker page: the bottle drawn in its own colours with its
// name under it. A tap selects its id once the page has given it `addItem`.
class PickerItem : public Clip {
public:
    PickerItem(std::string id, Rect cell);
    static std::shared_ptr<PickerItem> make(Stage& stage, std::string id, Rect cell);

    // Gives the item its click operation: select `id` in the enclosing picker.
    // Given again, it replaces the operation, so one tap is always one pick.
    void addItem(const std::string& id);
    const std::string& id() const { return id_; }

    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    bool refused() const;  // a super bottle while the picker summons
    std::string id_;
    Rect cell_;
    BottleLook look_;
    int clickHandler_ = 0;
};

}  // namespace toy
