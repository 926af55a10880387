;; refused both: `and`/`or` whose operands have no common WASM type (Ptr and I64: a list and a scalar) used as a VALUE (not as an if/while/assert/`not`/conditional test) is not supported on the WASM fast path: Python yields the list or the scalar, which no single WASM type carries (function stays JS)
;; wasm both(s: Ptr, n: I64) -> I32
;; wasm matrix(n: I64) -> PtrList(PtrList(I64))
;; wasm pair(x: F64) -> PtrTuple([I64, I32, F64])
;; wasm pick(a: I64, b: F64) -> F64
;; wasm table(n: I64) -> PtrDict(Ptr, I64)
(module
  (type (;0;) (func (param i32 i32)))
  (type (;1;) (func (param i32 i32) (result i64)))
  (type (;2;) (func (param i32 i32) (result i32)))
  (type (;3;) (func (param i32) (result i32)))
  (type (;4;) (func (result i32)))
  (type (;5;) (func (param i32 i32 i64)))
  (type (;6;) (func (param i32) (result i32)))
  (type (;7;) (func (param i64) (result i32)))
  (type (;8;) (func (param f64) (result i32)))
  (type (;9;) (func (param i64) (result i32)))
  (type (;10;) (func (param i64 f64) (result f64)))
  (type (;11;) (func (param i32 i64) (result i32)))
  (import "__dict" "__dict_del_str" (func (;0;) (type 0)))
  (import "__dict" "__dict_get_str" (func (;1;) (type 1)))
  (import "__dict" "__dict_has_str" (func (;2;) (type 2)))
  (import "__dict" "__dict_len" (func (;3;) (type 3)))
  (import "__dict" "__dict_new" (func (;4;) (type 4)))
  (import "__dict" "__dict_set_str" (func (;5;) (type 5)))
  (func (;6;) (type 6) (param i32) (result i32)
    (local i32 i32)
    global.get 0
    local.tee 1
    local.get 0
    i32.add
    global.set 0
    global.get 0
    memory.size
    i32.const 65536
    i32.mul
    i32.sub
    local.tee 2
    i32.const 0
    i32.gt_s
    if  ;; label = @1
      local.get 2
      i32.const 65535
      i32.add
      i32.const 65536
      i32.div_u
      memory.grow
      drop
    end
    local.get 1)
  (func (;7;) (type 7) (param i64) (result i32)
    (local i32 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    i32.const 16
    call 6
    local.set 75
    local.get 75
    i32.const 2
    i32.store
    local.get 75
    i32.const 2
    i32.store offset=4
    local.get 75
    i32.const 24
    call 6
    local.set 76
    local.get 76
    i32.const 2
    i32.store
    local.get 76
    i32.const 2
    i32.store offset=4
    local.get 76
    i64.const 1
    i64.store offset=8
    local.get 76
    i64.const 2
    i64.store offset=16
    local.get 76
    i32.store offset=8
    local.get 75
    i32.const 24
    call 6
    local.set 76
    local.get 76
    i32.const 2
    i32.store
    local.get 76
    i32.const 2
    i32.store offset=4
    local.get 76
    i64.const 3
    i64.store offset=8
    local.get 76
    local.get 0
    i64.store offset=16
    local.get 76
    i32.store offset=12
    local.get 75
    local.set 1
    local.get 1
    return
    i32.const 0)
  (func (;8;) (type 8) (param f64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    i32.const 20
    call 6
    local.set 74
    local.get 74
    i64.const 1
    i64.store
    local.get 74
    i32.const 1
    i32.store offset=8
    local.get 74
    local.get 0
    f64.store offset=12
    local.get 74
    return
    i32.const 0)
  (func (;9;) (type 9) (param i64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    call 4
    local.set 74
    local.get 74
    i32.const 4
    local.get 0
    call 5
    local.get 74
    i32.const 9
    i64.const 2
    call 5
    local.get 74
    return
    i32.const 0)
  (func (;10;) (type 10) (param i64 f64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    f64.convert_i64_s
    local.tee 53
    f64.const 0x0p+0 (;=0;)
    f64.ne
    if (result f64)  ;; label = @1
      local.get 53
    else
      local.get 1
    end
    return
    f64.const 0x0p+0 (;=0;))
  (func (;11;) (type 11) (param i32 i64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    i32.load
    i32.const 0
    i32.ne
    local.tee 43
    if (result i32)  ;; label = @1
      local.get 1
      i64.const 0
      i64.ne
    else
      local.get 43
    end
    return
    i32.const 0)
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 14))
  (global (;1;) (mut i32) (i32.const 0))
  (global (;2;) i32 (i32.const 1))
  (export "matrix" (func 7))
  (export "pair" (func 8))
  (export "table" (func 9))
  (export "pick" (func 10))
  (export "both" (func 11))
  (export "memory" (memory 0))
  (export "__alloc" (func 6))
  (export "__heap_ptr" (global 0))
  (export "__ovf" (global 1))
  (export "__norva_abi" (global 2))
  (data (;0;) (i32.const 0) "\00\00\00\00\01\00\00\00a\01\00\00\00b"))
