;; wasm chain(a: I64, b: I64, c: I64) -> I32
;; wasm chain_once(a: I64, b: F64, c: F64) -> I32
;; wasm lists(xs: PtrList(I64), ys: PtrList(F64)) -> I32
;; wasm mixed(a: I64, b: F64) -> I32
;; wasm strings(s: Ptr, t: Ptr) -> I32
(module
  (type (;0;) (func (param i32) (result i32)))
  (type (;1;) (func (param i64 f64) (result i32)))
  (type (;2;) (func (param i64 i64 i64) (result i32)))
  (type (;3;) (func (param i64 f64 f64) (result i32)))
  (type (;4;) (func (param i32 i32) (result i32)))
  (type (;5;) (func (param i32 i32) (result i32)))
  (func (;0;) (type 0) (param i32) (result i32)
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
  (func (;1;) (type 1) (param i64 f64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    local.tee 34
    local.get 34
    i64.const 9007199254740992
    i64.add
    i64.const 18014398509481984
    i64.gt_u
    if  ;; label = @1
      unreachable
    end
    f64.convert_i64_s
    local.get 1
    f64.eq
    return
    i32.const 0)
  (func (;2;) (type 2) (param i64 i64 i64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    i64.lt_s
    if (result i32)  ;; label = @1
      local.get 1
      local.get 2
      i64.le_s
    else
      i32.const 0
    end
    return
    i32.const 0)
  (func (;3;) (type 3) (param i64 f64 f64) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    i64.const 0
    local.get 0
    f64.convert_i64_s
    local.get 1
    f64.add
    local.set 56
    local.set 50
    local.get 50
    local.tee 35
    local.get 35
    i64.const 9007199254740992
    i64.add
    i64.const 18014398509481984
    i64.gt_u
    if  ;; label = @1
      unreachable
    end
    f64.convert_i64_s
    local.get 56
    f64.lt
    if (result i32)  ;; label = @1
      local.get 56
      local.get 2
      f64.lt
    else
      i32.const 0
    end
    return
    i32.const 0)
  (func (;4;) (type 4) (param i32 i32) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    local.set 71
    local.get 1
    local.set 64
    local.get 71
    local.set 63
    local.get 63
    i32.load
    local.set 65
    local.get 64
    i32.load
    local.set 66
    i32.const 1
    local.set 67
    local.get 65
    local.get 66
    i32.ne
    if  ;; label = @1
      i32.const 0
      local.set 67
    else
      i32.const 0
      local.set 68
      block  ;; label = @2
        loop  ;; label = @3
          local.get 68
          local.get 65
          i32.ge_u
          br_if 1 (;@2;)
          local.get 63
          local.get 68
          i32.add
          i32.load8_u offset=4
          local.get 64
          local.get 68
          i32.add
          i32.load8_u offset=4
          i32.ne
          if  ;; label = @4
            i32.const 0
            local.set 67
            br 2 (;@2;)
          end
          local.get 68
          i32.const 1
          i32.add
          local.set 68
          br 0 (;@3;)
        end
      end
    end
    local.get 67
    i32.eqz
    return
    i32.const 0)
  (func (;5;) (type 5) (param i32 i32) (result i32)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 59
    local.set 58
    local.get 58
    local.get 59
    i32.eq
    if (result i32)  ;; label = @1
      i32.const 0
    else
      local.get 58
      i32.load
      local.set 60
      local.get 59
      i32.load
      local.set 61
      i32.const 0
      local.set 62
      block (result i32)  ;; label = @2
        block  ;; label = @3
          loop  ;; label = @4
            local.get 62
            local.get 60
            i32.ge_s
            local.get 62
            local.get 61
            i32.ge_s
            i32.or
            br_if 1 (;@3;)
            local.get 58
            i32.const 8
            i32.add
            local.get 62
            i32.const 8
            i32.mul
            i32.add
            i64.load
            local.tee 34
            local.get 34
            i64.const 9007199254740992
            i64.add
            i64.const 18014398509481984
            i64.gt_u
            if  ;; label = @5
              unreachable
            end
            f64.convert_i64_s
            local.set 56
            local.get 59
            i32.const 8
            i32.add
            local.get 62
            i32.const 8
            i32.mul
            i32.add
            f64.load
            local.set 57
            local.get 56
            local.get 57
            f64.eq
            i32.eqz
            if  ;; label = @5
              local.get 56
              local.get 57
              f64.lt
              br 3 (;@2;)
            end
            local.get 62
            i32.const 1
            i32.add
            local.set 62
            br 0 (;@4;)
          end
        end
        local.get 60
        local.get 61
        i32.lt_s
      end
    end
    return
    i32.const 0)
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 0))
  (global (;1;) (mut i32) (i32.const 0))
  (global (;2;) i32 (i32.const 1))
  (export "mixed" (func 1))
  (export "chain" (func 2))
  (export "chain_once" (func 3))
  (export "strings" (func 4))
  (export "lists" (func 5))
  (export "memory" (memory 0))
  (export "__alloc" (func 0))
  (export "__heap_ptr" (global 0))
  (export "__ovf" (global 1))
  (export "__norva_abi" (global 2)))
