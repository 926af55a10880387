from rowlib import FALLBACK, TWIN_ARRAY_FORM, array, row

GRID = [[1.5, -2.0, 3.25], [0.5, 4.0, -0.0]]

ROWS = [
    row("grid_total", array(GRID, "float64"), twin_fault=TWIN_ARRAY_FORM),
    row("grid_total", array([[0.25, 0.5]], "float64"), twin_fault=TWIN_ARRAY_FORM),
    row("both_forms", array([[1, 2**62], [-3, 4]], "int64"), twin_fault=TWIN_ARRAY_FORM),
    row("root_sum", array([[1.0, 4.0], [9.0, 16.0]], "float64"), twin_fault=TWIN_ARRAY_FORM),
    # sqrt of a negative element traps; the twin raises as math does.
    row("root_sum", array([[1.0, -4.0], [9.0, 16.0]], "float64"), mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    row("cell", array([[1, 2, 3], [4, 5, 6]], "int32"), 1, 2, twin_fault=TWIN_ARRAY_FORM),
    row("cell", array([[1, 2, 3], [4, 5, 6]], "int32"), -1, -3, twin_fault=TWIN_ARRAY_FORM),
    # A row index equal to the row count, a column index beyond the row.
    row("cell", array([[1, 2, 3], [4, 5, 6]], "int32"), 2, 0, mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    row("cell", array([[1, 2, 3], [4, 5, 6]], "int32"), 0, 3, mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    row("cell_of_row", array([[0.5, 1.5], [2.5, 3.0]], "float32"), 1, 1, twin_fault=TWIN_ARRAY_FORM),
    row("dims", array([[1, 2, 3], [4, 5, 6]], "uint8"), twin_fault=TWIN_ARRAY_FORM),
    row("scale_grid", array(GRID, "float64"), 2.0, twin_fault=TWIN_ARRAY_FORM),
    row("halve_roots", array([[1.0, 4.0], [9.0, 0.25]], "float64"), twin_fault=TWIN_ARRAY_FORM),
    # The module stops at the negative element: nothing is written back, and
    # the twin raises from the caller's grid.
    row("halve_roots", array([[1.0, 4.0], [-9.0, 0.25]], "float64"), mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    row("total", array([1, 2, 3, -4], "int32")),
    row("total", array([2**31 - 1, 2**31 - 1], "int32")),
    row("ftotal", array([0.5, 1.5, -0.25], "float64")),
    row("ftotal", array([1.0, 2.0], "float64")),
    row("at", array([10, 2**62, -30], "int64"), 1),
    row("at", array([10, 20, 30], "int64"), 3, mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    # An int64 store that overflows wraps, in NumPy as in the module.
    row("times", array([3, 2**62, -5], "int64"), 4, twin_fault=TWIN_ARRAY_FORM),
    # A uint8 store of 300 keeps its low byte, 44. (The JavaScript path
    # takes a Uint8Array for bytes, which refuse stores.)
    row("put_byte", array([1, 2, 3], "uint8"), 0, 300, twin_fault=TWIN_ARRAY_FORM),
    row("put_byte", array([1, 2, 3], "uint8"), 3, 7, mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    # k * k leaves the 64-bit range: the twin answers, and an integral
    # element is still a float there.
    row("first_after", array([2.0, 3.5], "float64"), 3, twin_fault=TWIN_ARRAY_FORM),
    row("first_after", array([2.0, 3.5], "float64"), 2**40, mode=FALLBACK, twin_fault=TWIN_ARRAY_FORM),
    row("roots", array([4.0, 2.0, 0.0], "float32")),
]
