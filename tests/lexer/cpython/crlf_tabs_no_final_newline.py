class A:
    def f(self):
        return [
            1,
        ]

    # comment
    def g(self):
    	pass
x = 1 + \
    2
if x:
        pass