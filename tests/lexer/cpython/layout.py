import os
def f(a, b=2, *args, **kw) -> int:
    x = a + b  # comment
    if x:
        return [
            1, 2,
          3]
    s = """multi
  line"""
    return x \
        + 1
class C:
    pass
