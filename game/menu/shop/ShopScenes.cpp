#include "game/menu/shop/ShopScenes.h"

namespace Vantor::Velk::Menu {

MenuSceneOwnItem::~MenuSceneOwnItem() = default;

MenuSceneShopBuy::MenuSceneShopBuy() : m_display(std::make_unique<ShopDisplay>()) {}

MenuSceneShopBuy::~MenuSceneShopBuy() = default;

} // namespace Vantor::Velk::Menu
