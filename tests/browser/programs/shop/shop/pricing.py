import math

TAX = 0.2


class Item:
    def __init__(self, name: str, price: float, qty: int = 1) -> None:
        self.name = name
        self.price = price
        self.qty = qty

    def total(self) -> float:
        return self.price * self.qty

    def __repr__(self) -> str:
        return f"Item({self.name!r}, {self.price}, qty={self.qty})"


def with_tax(amount: float) -> float:
    return math.ceil(amount * (1 + TAX) * 100) / 100
