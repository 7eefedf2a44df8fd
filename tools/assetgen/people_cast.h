// Who the people of the play sheet are: the shop keeper, the cook, the 18 kinds of customer and
// the four special guests, each as a Look for the figure model.
#pragma once

#include "people_figure.h"

namespace assetgen::people {

constexpr int kCustomerKinds = 18;
constexpr int kGuests = 4;

Look ShopKeeperLook();
Look CookLook();
Look CustomerLook(int type);  // 0..17, the customer kinds of the day files
Look GuestLook(int guest);    // 1..4

}  // namespace assetgen::people
