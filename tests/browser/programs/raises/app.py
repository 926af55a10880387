def parse(text: str) -> int:
    if not text.isdigit():
        raise ValueError(f"not a number: {text!r}")
    return int(text)


print("parsed", parse("42"))
print("parsed", parse("4x2"))
print("never printed")
