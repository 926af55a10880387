import json

from . import pricing
from .pricing import Item, with_tax

cart = [Item("pen", 1.5, 4), Item("book", 12.0), Item("lamp", 30.25, 2)]
print(cart)
subtotal = sum(item.total() for item in cart)
print("subtotal", subtotal, "with tax", with_tax(subtotal), "rate", pricing.TAX)
print(json.dumps([{"name": i.name, "total": i.total()} for i in cart]))
print(sorted(cart, key=lambda i: -i.total())[0].name)
