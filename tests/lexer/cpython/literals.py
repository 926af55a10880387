# Literals of every shape CPython and norva read alike.
n = [0, 7, 1_000, 0x_1F, 0o17, 0b1010, 1.5, 1., .5, 1e5, 1.5e-3, 1_0e10, 3j, 1.5J, 0e0]
s = ['a', "b", '''c
d''', """e\"x""", r'\d+', b'\x00', rb'raw', Rb"x", u'u', f'{n!r:>{10}}', F"{s}", fr'{x}\n']
t = 'it\'s' "joined" 'x'
big = 170141183460469231731687303715884105727
café = "naïve"; π = 3.14159; 变量 = None
x = lambda a, *b, **c: (a, b, c)
y = x if x is not None else ...
z = {**{'a': 1}, 'b': [*range(3)]}
w = (q := 10) @ m if False else ~5 // 2 ** -1 % 3
a <<= 1; a >>= 2; a **= 3; a //= 4; a @= 5; a ^= 6; a |= 7; a &= 8
def f(a, /, b, *, c) -> None: ...
