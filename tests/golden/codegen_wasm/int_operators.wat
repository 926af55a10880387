;; wasm add(a: I64, b: I64) -> I64
;; wasm bits(a: I64, b: I64) -> I64
;; wasm floordiv(a: I64, b: I64) -> I64
;; wasm mod(a: I64, b: I64) -> I64
;; wasm mul(a: I64, b: I64) -> I64
;; wasm neg(a: I64) -> I64
;; wasm power(a: I64, b: I64) -> I64
;; wasm shl(a: I64, b: I64) -> I64
;; wasm shr(a: I64, b: I64) -> I64
;; wasm sub(a: I64, b: I64) -> I64
;; wasm truediv(a: I64, b: I64) -> F64
(module
  (type (;0;) (func (param f64 f64) (result f64)))
  (type (;1;) (func (param i64 i64) (result i64)))
  (type (;2;) (func (param i64 i64) (result i64)))
  (type (;3;) (func (param i64 i64) (result i64)))
  (type (;4;) (func (param i64 i64) (result i64)))
  (type (;5;) (func (param i64 i64) (result i64)))
  (type (;6;) (func (param i64 i64) (result i64)))
  (type (;7;) (func (param i64 i64) (result i64)))
  (type (;8;) (func (param i64 i64) (result i64)))
  (type (;9;) (func (param i64 i64) (result i64)))
  (type (;10;) (func (param i64) (result i64)))
  (type (;11;) (func (param i64 i64) (result f64)))
  (import "math" "pow" (func (;0;) (type 0)))
  (func (;1;) (type 1) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 34
    local.get 35
    i64.add
    local.set 36
    local.get 34
    local.get 36
    i64.xor
    local.get 35
    local.get 36
    i64.xor
    i64.and
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
    end
    local.get 36
    return
    i64.const 0)
  (func (;2;) (type 2) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 34
    local.get 35
    i64.sub
    local.set 36
    local.get 34
    local.get 35
    i64.xor
    local.get 34
    local.get 36
    i64.xor
    i64.and
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
    end
    local.get 36
    return
    i64.const 0)
  (func (;3;) (type 3) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 34
    i64.const 2147483648
    i64.add
    local.get 35
    i64.const 2147483648
    i64.add
    i64.or
    i64.const 32
    i64.shr_u
    i64.eqz
    if (result i64)  ;; label = @1
      local.get 34
      local.get 35
      i64.mul
    else
      local.get 34
      local.get 35
      i64.mul
      local.set 36
      local.get 34
      i64.eqz
      i32.eqz
      if  ;; label = @2
        local.get 34
        i64.const -1
        i64.eq
        if  ;; label = @3
          local.get 35
          i64.const -9223372036854775808
          i64.eq
          if  ;; label = @4
            i32.const 1
            global.set 0
          end
        else
          local.get 36
          local.get 34
          i64.div_s
          local.get 35
          i64.ne
          if  ;; label = @4
            i32.const 1
            global.set 0
          end
        end
      end
      local.get 36
    end
    return
    i64.const 0)
  (func (;4;) (type 4) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 34
    i64.const -9223372036854775808
    i64.eq
    local.get 35
    i64.const -1
    i64.eq
    i32.and
    if  ;; label = @1
      i32.const 1
      global.set 0
      i64.const 0
      local.set 36
    else
      local.get 34
      local.get 35
      i64.div_s
      local.set 36
      local.get 34
      local.get 35
      i64.rem_s
      local.set 37
      local.get 37
      i64.eqz
      i32.eqz
      local.get 34
      local.get 35
      i64.xor
      i64.const 0
      i64.lt_s
      i32.and
      if  ;; label = @2
        local.get 36
        i64.const 1
        i64.sub
        local.set 36
      end
    end
    local.get 36
    return
    i64.const 0)
  (func (;5;) (type 5) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 34
    local.get 35
    i64.rem_s
    local.set 36
    local.get 36
    i64.eqz
    i32.eqz
    local.get 36
    local.get 35
    i64.xor
    i64.const 0
    i64.lt_s
    i32.and
    if  ;; label = @1
      local.get 36
      local.get 35
      i64.add
      local.set 36
    end
    local.get 36
    return
    i64.const 0)
  (func (;6;) (type 6) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32 f64)
    local.get 0
    local.get 1
    local.set 39
    local.set 38
    i64.const 1
    local.set 40
    local.get 39
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
    else
      block  ;; label = @2
        loop  ;; label = @3
          local.get 39
          i64.eqz
          br_if 1 (;@2;)
          local.get 39
          i64.const 1
          i64.and
          i64.const 0
          i64.ne
          if  ;; label = @4
            local.get 40
            local.get 38
            local.set 35
            local.set 34
            local.get 34
            i64.const 2147483648
            i64.add
            local.get 35
            i64.const 2147483648
            i64.add
            i64.or
            i64.const 32
            i64.shr_u
            i64.eqz
            if (result i64)  ;; label = @5
              local.get 34
              local.get 35
              i64.mul
            else
              local.get 34
              local.get 35
              i64.mul
              local.set 36
              local.get 34
              i64.eqz
              i32.eqz
              if  ;; label = @6
                local.get 34
                i64.const -1
                i64.eq
                if  ;; label = @7
                  local.get 35
                  i64.const -9223372036854775808
                  i64.eq
                  if  ;; label = @8
                    i32.const 1
                    global.set 0
                  end
                else
                  local.get 36
                  local.get 34
                  i64.div_s
                  local.get 35
                  i64.ne
                  if  ;; label = @8
                    i32.const 1
                    global.set 0
                  end
                end
              end
              local.get 36
            end
            local.set 40
          end
          local.get 39
          i64.const 1
          i64.shr_u
          local.set 39
          local.get 39
          i64.eqz
          i32.eqz
          if  ;; label = @4
            local.get 38
            local.get 38
            local.set 35
            local.set 34
            local.get 34
            i64.const 2147483648
            i64.add
            local.get 35
            i64.const 2147483648
            i64.add
            i64.or
            i64.const 32
            i64.shr_u
            i64.eqz
            if (result i64)  ;; label = @5
              local.get 34
              local.get 35
              i64.mul
            else
              local.get 34
              local.get 35
              i64.mul
              local.set 36
              local.get 34
              i64.eqz
              i32.eqz
              if  ;; label = @6
                local.get 34
                i64.const -1
                i64.eq
                if  ;; label = @7
                  local.get 35
                  i64.const -9223372036854775808
                  i64.eq
                  if  ;; label = @8
                    i32.const 1
                    global.set 0
                  end
                else
                  local.get 36
                  local.get 34
                  i64.div_s
                  local.get 35
                  i64.ne
                  if  ;; label = @8
                    i32.const 1
                    global.set 0
                  end
                end
              end
              local.get 36
            end
            local.set 38
          end
          br 0 (;@3;)
        end
      end
    end
    local.get 40
    return
    i64.const 0)
  (func (;7;) (type 7) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    i64.and
    local.get 0
    local.get 1
    i64.xor
    i64.or
    return
    i64.const 0)
  (func (;8;) (type 8) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 35
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
      i64.const 0
      local.set 36
    else
      local.get 35
      i64.const 64
      i64.ge_s
      if  ;; label = @2
        local.get 34
        i64.eqz
        i32.eqz
        if  ;; label = @3
          i32.const 1
          global.set 0
        end
        i64.const 0
        local.set 36
      else
        local.get 34
        local.get 35
        i64.shl
        local.set 36
        local.get 36
        local.get 35
        i64.shr_s
        local.get 34
        i64.ne
        if  ;; label = @3
          i32.const 1
          global.set 0
        end
      end
    end
    local.get 36
    return
    i64.const 0)
  (func (;9;) (type 9) (param i64 i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.get 1
    local.set 35
    local.set 34
    local.get 35
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
      i64.const 0
      local.set 36
    else
      local.get 35
      i64.const 63
      i64.gt_s
      if  ;; label = @2
        i64.const 63
        local.set 35
      end
      local.get 34
      local.get 35
      i64.shr_s
      local.set 36
    end
    local.get 36
    return
    i64.const 0)
  (func (;10;) (type 10) (param i64) (result i64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
    local.get 0
    local.tee 33
    i64.const -9223372036854775808
    i64.eq
    if  ;; label = @1
      i32.const 1
      global.set 0
    end
    i64.const 0
    local.get 33
    i64.sub
    local.get 0
    i64.const -1
    i64.xor
    local.set 34
    local.set 33
    local.get 33
    local.get 34
    i64.add
    local.set 35
    local.get 33
    local.get 35
    i64.xor
    local.get 34
    local.get 35
    i64.xor
    i64.and
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
    end
    local.get 35
    i64.const -9223372036854775808
    local.set 34
    local.set 33
    local.get 33
    local.get 34
    i64.add
    local.set 35
    local.get 33
    local.get 35
    i64.xor
    local.get 34
    local.get 35
    i64.xor
    i64.and
    i64.const 0
    i64.lt_s
    if  ;; label = @1
      i32.const 1
      global.set 0
    end
    local.get 35
    return
    i64.const 0)
  (func (;11;) (type 11) (param i64 i64) (result f64)
    (local i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i32 i32 i64 i64 i64 i64 i64 i64 i64 i64 i64 f64 f64 i32 i32 i32 i32 i32 i64 i64 i64 i64 i64 f64 f64 f64 f64 f64 i32 i32 i32 i32 i32)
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
    local.set 42
    local.set 41
    local.get 42
    f64.const 0x0p+0 (;=0;)
    f64.eq
    if  ;; label = @1
      unreachable
    end
    local.get 41
    local.get 42
    f64.div
    return
    f64.const 0x0p+0 (;=0;))
  (memory (;0;) 1)
  (global (;0;) (mut i32) (i32.const 0))
  (global (;1;) i32 (i32.const 1))
  (export "add" (func 1))
  (export "sub" (func 2))
  (export "mul" (func 3))
  (export "floordiv" (func 4))
  (export "mod" (func 5))
  (export "power" (func 6))
  (export "bits" (func 7))
  (export "shl" (func 8))
  (export "shr" (func 9))
  (export "neg" (func 10))
  (export "truediv" (func 11))
  (export "memory" (memory 0))
  (export "__ovf" (global 0))
  (export "__norva_abi" (global 1)))
