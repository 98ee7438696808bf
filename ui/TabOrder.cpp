// The tab order: the controls with a tab order of 0 or more, by that number, the resource's order
// kept between equal ones.
#include "Backend.h"

#include <algorithm>

namespace ui {

std::vector<TControl *> TabOrder(const TForm &form)
{
    std::vector<TControl *> order;
    for (const auto &component : form.Components())
        if (auto *control = dynamic_cast<TControl *>(component.get()))
            if (control->TabOrder() >= 0)
                order.push_back(control);
    std::stable_sort(order.begin(), order.end(), [](const TControl *a, const TControl *b) {
        return a->TabOrder() < b->TabOrder();
    });
    return order;
}

}
