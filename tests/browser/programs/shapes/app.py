import text
from shapes import Circle, Shape, Square, total_area

shapes = [Square(2.0), Circle(1.5), Square(0.5)]
print(shapes)
print(f"total area {total_area(shapes):.3f}")
print(sorted(round(s.area(), 2) for s in shapes))

counts = text.tally(text.words("The cat and the hat, and THE bat!"))
print(counts)
print(max(counts.items(), key=lambda kv: kv[1]))
print({word: n for word, n in counts.items() if n > 1})

try:
    Shape("blob").area()
except NotImplementedError as e:
    print("not implemented:", e)

squares = [n * n for n in range(10) if n % 3 == 0]
print(squares, sum(squares), "-".join(str(n) for n in squares))
print("naïve café", len("naïve café"), "naïve café".upper())
print(2 ** 70, 7 // 2, -7 // 2, 7 % -3, 10 / 4)
